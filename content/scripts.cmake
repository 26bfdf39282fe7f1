# Stage, enemy and boss scripts: content/scripts/NNNNN.kvs.ks (and .kve.ks, .kvb.ks) compile to
# game/dat/NNNNN.kvs (.kve, .kvb). Test fixtures in tests/fixtures/scripts/<case>/ compile the same way
# to build/fixtures/scripts/<case>/, so the tests that use them depend on the build of the game data.
file(GLOB QS_SCRIPT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/scripts/*.ks)
foreach(src ${QS_SCRIPT_SOURCES})
  get_filename_component(name ${src} NAME)
  string(REGEX REPLACE "\\.ks$" "" out ${name})
  qs_script(SOURCE ${src} OUTPUT ${QS_GAME_DIR}/dat/${out})
endforeach()

file(GLOB_RECURSE QS_SCRIPT_FIXTURES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts/*.ks)
foreach(src ${QS_SCRIPT_FIXTURES})
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests/fixtures/scripts ${src})
  string(REGEX REPLACE "\\.ks$" "" out ${rel})
  qs_script(SOURCE ${src} OUTPUT ${CMAKE_BINARY_DIR}/fixtures/scripts/${out})
endforeach()
