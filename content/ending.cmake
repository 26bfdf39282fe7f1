# The ending: content/ending/ed.txt (UTF-8) becomes game/dat/ed.dat in the game's Shift-JIS, with the
# pictures it cross-fades painted by texpaint.
find_program(QS_ICONV iconv REQUIRED)
set(QS_ENDING_SOURCE ${CMAKE_SOURCE_DIR}/content/ending/ed.txt)
add_custom_command(OUTPUT ${QS_GAME_DIR}/dat/ed.dat
  COMMAND ${QS_ICONV} -f UTF-8 -t CP932 -o ${QS_GAME_DIR}/dat/ed.dat ${QS_ENDING_SOURCE}
  DEPENDS ${QS_ENDING_SOURCE}
  COMMENT "Converting ed.dat" VERBATIM)
set_property(GLOBAL APPEND PROPERTY QS_GAME_DATA ${QS_GAME_DIR}/dat/ed.dat)

foreach(picture ed00 ed01 ed02 ed03 ed04)
  qs_paint(NAME ${picture} OUTPUT ${picture}.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/EndingPictures.cpp)
endforeach()
