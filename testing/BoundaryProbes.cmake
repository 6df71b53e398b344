# Proves a layer boundary by compiling, with one target's own flags, a file that includes a
# header the target must not reach: one probe per path, since a compile stops at its first
# error. Each probe is a test that passes only when the compiler cannot find that header.
#   zumo_boundary_probes(<test prefix> <target whose flags are used> <header>...)
# The probes are built only by their tests, one at a time, since each runs the build tool in
# the build folder.
function(zumo_boundary_probes prefix target)
    foreach(header IN LISTS ARGN)
        string(MAKE_C_IDENTIFIER "${target}_${header}" probe)
        set(source "${CMAKE_CURRENT_BINARY_DIR}/boundary/${probe}.cpp")
        if(header MATCHES "^<")
            set(line "#include ${header}")
            string(REGEX REPLACE "^<(.*)>$" "\\1" shown "${header}")
        else()
            set(line "#include \"${header}\"")
            set(shown "${header}")
        endif()
        file(CONFIGURE OUTPUT "${source}" CONTENT "${line}\n")
        add_library(${probe} OBJECT EXCLUDE_FROM_ALL "${source}")
        target_link_libraries(${probe} PRIVATE ${target})
        set(test "${prefix}.CannotInclude:${header}")
        add_test(NAME "${test}"
                 COMMAND "${CMAKE_COMMAND}" --build "${CMAKE_BINARY_DIR}" --target ${probe})
        string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" pattern "${shown}")
        set_tests_properties("${test}" PROPERTIES
            PASS_REGULAR_EXPRESSION "${pattern}: No such file"
            RESOURCE_LOCK build_folder)
    endforeach()
endfunction()

# Every path by which a file outside the media layer could reach its implementation: the layer's
# name, a room of the implementation by its own name, the bare name, the private folder named
# from the root and from the layer, and the
# SDL headers behind it (FluidSynth's sit on the system path, where nothing can hide them).
set(ZUMO_MEDIA_IMPLEMENTATION_PATHS
    "media/AudioEngine.h" "media/engine/AudioEngine.h" "media/TActiveMovie.h"
    "engine/AudioEngine.h" "synth/TuneSynth.h" "output/OutputThread.h" "AudioEngine.h"
    "media/src/engine/AudioEngine.h" "src/engine/AudioEngine.h" "<SDL_audio.h>")
