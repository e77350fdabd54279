# zan_embed(TARGET FUNCTION BASE_DIR FILES...): adds to TARGET a generated source that
# defines `std::span<const TEmbeddedFile> FUNCTION()` (base/embedded_file.h) with the
# bytes of each file, named by its path relative to BASE_DIR. Rebuilt when a file changes.
function(zan_embed target function base_dir)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${function}_embedded.cpp)
  # A list would be split into separate words of the command: pass it joined by "|".
  string(REPLACE ";" "|" files "${ARGN}")
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} -DFUNCTION=${function} -DBASE_DIR=${base_dir}
            "-DFILES=${files}" -P ${PROJECT_SOURCE_DIR}/cmake/ZanEmbedWrite.cmake
    DEPENDS ${ARGN} ${PROJECT_SOURCE_DIR}/cmake/ZanEmbedWrite.cmake
    COMMENT "Embedding ${function}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
