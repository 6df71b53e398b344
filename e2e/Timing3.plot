set output 'Timing3.svg
set terminal svg
set multiplot
set grid
set title "Clients end date"
set xlabel "audio cycles"
set ylabel "usec"
plot "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 1 title "Audio period" with lines, "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 8 title "parec/43" with lines, "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 16 title "paplay/51" with lines
unset multiplot
unset output
