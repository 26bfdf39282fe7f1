# The background meshes, built as text .x files from the shape lists in content/meshes.
foreach(mesh house01 house02 house03 tree01 mt02)
  set(src ${CMAKE_SOURCE_DIR}/content/meshes/${mesh}.shapes)
  set(out ${QS_GAME_DIR}/img/${mesh}.x)
  add_custom_command(OUTPUT ${out}
    COMMAND $<TARGET_FILE:meshwriter> ${src} ${out}
    DEPENDS meshwriter ${src}
    COMMENT "Building ${mesh}.x" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QS_GAME_DATA ${out})
endforeach()

# The textures of the same backgrounds.
foreach(picture bg10 bg11 bg12 bg20 bg21 bg22 bg50 bg51 bg52)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex)
endforeach()
