# The product: build/win32/selfpatch.exe, the stub that a patch is appended to. After linking,
# imagecheck pads its last section so that it ends in four zero bytes and refuses (deletes) it if
# it holds the patch marker; it prints the stub's size.
include(${CMAKE_SOURCE_DIR}/cmake/host-tool.cmake)
add_host_tool(imagecheck ${CMAKE_SOURCE_DIR}/tools/imagecheck/imagecheck.cpp
                         ${CMAKE_SOURCE_DIR}/tools/imagecheck/pe_image.cpp
                         ${CMAKE_SOURCE_DIR}/patch/container.cpp
                         ${CMAKE_SOURCE_DIR}/platform/whole_file.cpp
                         ${CMAKE_SOURCE_DIR}/platform/file_posix.cpp)

add_executable(selfpatch WIN32 ${CMAKE_SOURCE_DIR}/form.cpp)
target_link_libraries(selfpatch PRIVATE cxx_runtime shell gui resources manifest)
set_target_properties(selfpatch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
add_dependencies(selfpatch host_imagecheck)
add_custom_command(TARGET selfpatch POST_BUILD
  COMMAND ${HOST_TOOL_imagecheck} $<TARGET_FILE:selfpatch>
  VERBATIM)
