# Dialogue events: content/events/evNN.ev (UTF-8) become game/dat/evNN.ev in the game's Shift-JIS,
# with the message window and the portraits they show painted by texpaint.
find_program(QS_ICONV iconv REQUIRED)
file(GLOB QS_EVENT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/events/ev*.ev)
foreach(src ${QS_EVENT_SOURCES})
  get_filename_component(name ${src} NAME)
  set(out ${QS_GAME_DIR}/dat/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${QS_ICONV} -f UTF-8 -t CP932 -o ${out} ${src}
    DEPENDS ${src}
    COMMENT "Converting ${name}" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY QS_GAME_DATA ${out})
endforeach()

foreach(picture t06 tc00 tc01 tc02 tc03 tc04 tc05 tc06)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex)
endforeach()
