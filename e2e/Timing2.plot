set output 'Timing2.svg
set terminal svg
set grid
set title "Driver end date"
set xlabel "audio cycles"
set ylabel "usec"
plot  "/work/wt-30/build/e2e-artifacts/test_server_gaps.ServerGapsTest.test_pipewire_loses_no_more_than_the_reference/profile.log" using 2 title "Driver end date" with lines 
unset output
