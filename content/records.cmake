# The attract demo ./dat/demo.dat: a stage-1 replay built by recdump from its input script.
set(QS_DEMO ${QS_GAME_DIR}/dat/demo.dat)
add_custom_command(OUTPUT ${QS_DEMO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QS_GAME_DIR}/dat
  COMMAND recdump --make-demo ${CMAKE_SOURCE_DIR}/content/records/demo.txt ${QS_DEMO}
  DEPENDS recdump ${CMAKE_SOURCE_DIR}/content/records/demo.txt
  COMMENT "Building the demo replay" VERBATIM)
set_property(GLOBAL APPEND PROPERTY QS_GAME_DATA ${QS_DEMO})
