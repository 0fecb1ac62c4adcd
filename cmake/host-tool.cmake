# Programs that the Windows build runs on the build machine (picture generator, image check):
# compiled with the build machine's own C++ compiler, since the build's compiler targets Windows.
find_program(SELFPATCH_HOST_CXX NAMES c++ g++ clang++ REQUIRED)

# add_host_tool(NAME SOURCES...): builds ${CMAKE_BINARY_DIR}/host/NAME and sets HOST_TOOL_NAME to
# its path in the caller's scope.
function(add_host_tool name)
  set(program ${CMAKE_BINARY_DIR}/host/${name})
  add_custom_command(
    OUTPUT ${program}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${SELFPATCH_HOST_CXX} -std=c++17 -O2 -Wall -Wextra -Wpedantic -Wshadow -I${CMAKE_SOURCE_DIR}
            -o ${program} ${ARGN}
    DEPENDS ${ARGN}
    COMMENT "Building ${name} for the build machine"
    VERBATIM)
  add_custom_target(host_${name} DEPENDS ${program})
  set(HOST_TOOL_${name} ${program} PARENT_SCOPE)
endfunction()
