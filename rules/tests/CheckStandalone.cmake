# Fails when a rules source includes anything but a standard C++ header or one of its own.
# Run with: cmake -DRULES_DIR=<rules folder> -P CheckStandalone.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT RULES_DIR)
    message(FATAL_ERROR "RULES_DIR is not set")
endif()

# The standard library's headers as of C++20, the C compatibility ones included.
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath codecvt compare complex concepts condition_variable
    coroutine csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar
    cwctype deque exception execution filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)

file(GLOB sources "${RULES_DIR}/include/rules/*.h" "${RULES_DIR}/src/*.cpp")
if(NOT sources)
    message(FATAL_ERROR "no sources found in ${RULES_DIR}")
endif()

set(faults "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" include_lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS include_lines)
        if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
            if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
                list(APPEND faults "${source}: <${CMAKE_MATCH_1}> is not a standard C++ header")
            endif()
        elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            # Only the library's own public headers, named by their layer.
            if(NOT header MATCHES "^rules/[A-Za-z0-9_]+\\.h$"
               OR NOT EXISTS "${RULES_DIR}/include/${header}")
                list(APPEND faults "${source}: \"${header}\" is not a rules header")
            endif()
        else()
            list(APPEND faults "${source}: include not understood: ${line}")
        endif()
    endforeach()
endforeach()

if(faults)
    list(JOIN faults "\n" report)
    message(FATAL_ERROR "The rules reach beyond the standard library:\n${report}")
endif()
list(LENGTH sources count)
message(STATUS "${count} rules sources include only standard and own headers")
