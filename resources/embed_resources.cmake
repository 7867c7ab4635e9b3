# vexo_embed_file(<target> <file> <symbol>): compiles the bytes of <file> into <target> as
# `const unsigned char <symbol>[]` and `const std::size_t <symbol>Size`. The source is made
# at build time by CMake itself (embed_file.cmake), so no other tool is needed.
set(VEXO_EMBED_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/embed_file.cmake")

function(vexo_embed_file target input symbol)
  if(NOT EXISTS "${input}")
    message(FATAL_ERROR "Cannot embed ${input}: the file does not exist.")
  endif()
  set(output "${CMAKE_CURRENT_BINARY_DIR}/${symbol}.cpp")
  add_custom_command(OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DINPUT=${input}" "-DOUTPUT=${output}" "-DSYMBOL=${symbol}"
            -P "${VEXO_EMBED_SCRIPT}"
    DEPENDS "${input}" "${VEXO_EMBED_SCRIPT}"
    COMMENT "Embedding ${input}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
endfunction()
