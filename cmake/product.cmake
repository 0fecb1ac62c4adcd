# The product: build/win32/selfpatch.exe, the stub that a patch is appended to. After linking,
# imagecheck pads its last section so that it ends in four zero bytes and refuses (deletes) it if
# it holds the patch marker; it prints the stub's size.
include(${CMAKE_SOURCE_DIR}/cmake/host-tool.cmake)
add_host_tool(imagecheck ${CMAKE_SOURCE_DIR}/tools/imagecheck/imagecheck.cpp
                         ${CMAKE_SOURCE_DIR}/tools/imagecheck/pe_image.cpp
                         ${CMAKE_SOURCE_DIR}/patch/pe_image.cpp
                         ${CMAKE_SOURCE_DIR}/tools/host/save_file.cpp
                         ${CMAKE_SOURCE_DIR}/patch/container.cpp
                         ${CMAKE_SOURCE_DIR}/platform/whole_file.cpp
                         ${CMAKE_SOURCE_DIR}/platform/file_posix.cpp
                         ${CMAKE_SOURCE_DIR}/platform/write_all_posix.cpp)

include(${CMAKE_SOURCE_DIR}/cmake/stub-linker-script.cmake)
set(stub_script ${CMAKE_BINARY_DIR}/generated/stub.ld)
stub_linker_script(${stub_script})

# add_stub(TARGET ENTRY.cpp): a program that a patch can be appended to, the window with the entry
# ENTRY.cpp. The product is one; tests make others with a different entry.
function(add_stub target entry)
  add_executable(${target} WIN32 ${entry})
  target_link_libraries(${target} PRIVATE cxx_runtime shell gui resources manifest)
  target_link_options(${target} PRIVATE -Wl,-T,${stub_script})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${stub_script})
  add_version_resource(${target} "Self-applying patch")
  add_dependencies(${target} host_imagecheck)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${HOST_TOOL_imagecheck} $<TARGET_FILE:${target}>
    VERBATIM)
endfunction()

add_stub(selfpatch ${CMAKE_SOURCE_DIR}/form.cpp)
keep_link_map(selfpatch)
set_target_properties(selfpatch PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
