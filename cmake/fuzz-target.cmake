# add_fuzz_target(NAME SOURCES... [CORPUS DIR] [LIBRARIES...] [INCLUDES...]): a fuzz target whose
# entry point is in SOURCES. scripts/run-fuzz.sh configures a clang build with SELFPATCH_FUZZ, where
# it is NAME_fuzzer, linked with libFuzzer; the sanitizer build makes NAME_fuzz_replay, which the
# test fuzz_corpus_replay.NAME runs over the saved corpus in DIR (corpus by default) through the
# same entry point.
function(add_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 fuzz "" "CORPUS" "SOURCES;LIBRARIES;INCLUDES")
  if(NOT fuzz_CORPUS)
    set(fuzz_CORPUS corpus)
  endif()
  if(SELFPATCH_FUZZ)
    set(target ${name}_fuzzer)
    add_executable(${target} ${fuzz_SOURCES})
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  elseif(SELFPATCH_SANITIZE)
    set(target ${name}_fuzz_replay)
    add_executable(${target} ${fuzz_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/replay_main.cpp)
    add_test(NAME fuzz_corpus_replay.${name} COMMAND ${target} ${CMAKE_CURRENT_SOURCE_DIR}/${fuzz_CORPUS})
  else()
    return()
  endif()
  target_include_directories(${target} PRIVATE ${fuzz_INCLUDES})
  target_link_libraries(${target} PRIVATE ${fuzz_LIBRARIES})
endfunction()
