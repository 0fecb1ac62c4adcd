# stub_linker_script(OUT): writes to OUT the linker's own default script for Windows programs with
# the changes that keep the stub small, and fails the configuration if that script no longer has
# the shape the changes expect:
# - the unwind tables (.eh_frame) are dropped: the stub carries no exception runtime and nothing in
#   it unwinds (about 2.5 KB of the start-up objects' tables);
# - the start-up code's tables (.CRT) and the thread-local data (.tls), a few dozen bytes each,
#   go into .data instead of into sections of their own, each of which would take a whole
#   512-byte block of the file. Their start and end symbols stay as the script defines them.
function(stub_linker_script out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=ld OUTPUT_VARIABLE ld
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${ld} --verbose OUTPUT_VARIABLE verbose RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${ld} --verbose failed")
  endif()

  # The script is printed between two lines of equals signs.
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" found "${verbose}")
  set(script "${CMAKE_MATCH_1}")

  # cut(TEXT START END): the text from START up to END, cut out of `script`.
  macro(cut var start end)
    string(FIND "${script}" "${start}" from)
    string(FIND "${script}" "${end}" to)
    if(from EQUAL -1 OR to EQUAL -1 OR to LESS from)
      message(FATAL_ERROR "the linker's default script has no '${start}' before '${end}'")
    endif()
    math(EXPR length "${to} - ${from}")
    string(SUBSTRING "${script}" ${from} ${length} ${var})
    string(REPLACE "${${var}}" "" script "${script}")
  endmacro()
  # replace(OLD NEW): OLD, which must be there, becomes NEW in `script`.
  macro(replace old new)
    string(FIND "${script}" "${old}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the linker's default script has no '${old}'")
    endif()
    string(REPLACE "${old}" "${new}" script "${script}")
  endmacro()

  # .CRT and .tls without their headings and braces: the thread-local data at the start of .data,
  # where the section-relative offsets of thread-local variables count from, and the start-up
  # code's tables at its end, the TLS callbacks (.CRT$XD*) among the others.
  replace("  /* Windows TLS expects .tls$AAA to be at the start and .tls$ZZZ to be
     at the end of section.  This is important because _tls_start MUST
     be at the beginning of the section to enable SECREL32 relocations with TLS
     data.  */\n" "")
  cut(tables "  .CRT BLOCK(__section_alignment__) :\n  {\n" "  .tls BLOCK(__section_alignment__) :")
  string(REPLACE "  .CRT BLOCK(__section_alignment__) :\n  {\n" "" tables "${tables}")
  string(REPLACE "  }\n" "" tables "${tables}")
  string(REPLACE "    ___crt_xt_end__ = . ;\n" "    ___crt_xt_end__ = . ;\n    KEEP (*(SORT(.CRT$XD*)))\n"
                 tables "${tables}")
  cut(tls "  .tls BLOCK(__section_alignment__) :\n  {\n" "  .endjunk BLOCK(__section_alignment__) :")
  string(REPLACE "  .tls BLOCK(__section_alignment__) :\n  {\n" "" tls "${tls}")
  string(REPLACE "  }\n" "" tls "${tls}")
  replace("  .data BLOCK(__section_alignment__) :\n  {\n" "  .data BLOCK(__section_alignment__) :\n  {\n${tls}")
  replace("    *(.data_cygwin_nocopy)\n  }\n" "    *(.data_cygwin_nocopy)\n    . = ALIGN(4);\n${tables}  }\n")
  replace("  .eh_frame BLOCK(__section_alignment__) :\n  {\n    KEEP(*(.eh_frame*))\n  }\n"
          "  /DISCARD/ : { *(.eh_frame*) }\n")
  file(WRITE ${out} "${script}\n")
endfunction()
