# The 27 sound effects, synthesised by tools/sesynth from content/sound/<name>.sfx into game/snd/.
foreach(name shot defeat laser fshot fire wind lightning bombf bombw bombl boo graze shote0 shote1 shote2
             effect0 item0 down wpnswp select select3 define define4 define6 charge 1up cancel)
  qs_effect(${name})
endforeach()
