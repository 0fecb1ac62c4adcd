# keep_link_map(TARGET): the linker writes TARGET's map beside it (TARGET.exe.map), which names
# every library member linked in; tests/release reads it to check the members' licences.
function(keep_link_map target)
  target_link_options(${target} PRIVATE "LINKER:-Map=$<TARGET_FILE:${target}>.map")
endfunction()
