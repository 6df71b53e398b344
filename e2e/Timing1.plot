set output 'Timing1.svg
set terminal svg
set multiplot
set grid
set title "Audio driver timing"
set xlabel "audio cycles"
set ylabel "usec"
plot "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 3 title "Audio driver delay" with lines, "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 1 title "Audio period" with lines,"/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 4 title "Audio estimated" with lines
unset multiplot
unset output
