# The music room's backdrop.
qs_paint(NAME t07 OUTPUT t07.tex DEPENDS ${CMAKE_SOURCE_DIR}/tools/texpaint/MusicRoomPictures.cpp)
