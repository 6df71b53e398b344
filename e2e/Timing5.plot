set output 'Timing5.svg
set terminal svg
set multiplot
set grid
set title "Clients duration"
set xlabel "audio cycles"
set ylabel "usec"
plot "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 10 title "parec/43" with lines, "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 18 title "paplay/51" with lines
unset multiplot
unset output
