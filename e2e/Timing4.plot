set output 'Timing4.svg
set terminal svg
set multiplot
set grid
set title "Clients scheduling latency"
set xlabel "audio cycles"
set ylabel "usec"
plot "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 9 title "parec/43" with lines, "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 17 title "paplay/51" with lines
unset multiplot
unset output
