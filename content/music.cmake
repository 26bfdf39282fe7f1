# The music, synthesised by tools/sesynth from the songs in content/music/ into game/bgm/.
# A pair is an intro (played once) and a loop; a loop is rendered with its tails wrapped round to its
# start, so that it joins itself without a seam. The game-over piece plays once and dies away.
qs_music(OUTPUT bgm000.wav SONG title.song SECTIONS intro)
qs_music(OUTPUT bgm001.wav SONG title.song LOOP SECTIONS a b)
qs_music(OUTPUT bgm002.wav SONG records.song LOOP SECTIONS a)
qs_music(OUTPUT bgm003.wav SONG gameover.song END SECTIONS a end)
qs_music(OUTPUT bgm004.wav SONG ending.song LOOP SECTIONS a b)
foreach(stage 1 2 3 4 5 6)
  qs_music(OUTPUT bgm0${stage}0.wav SONG stage${stage}.song SECTIONS intro)
  qs_music(OUTPUT bgm0${stage}1.wav SONG stage${stage}.song LOOP SECTIONS a b)
endforeach()
qs_music(OUTPUT bgm110.wav SONG narrow.song LOOP SECTIONS a b)
qs_music(OUTPUT bgm140.wav SONG battle.song SECTIONS intro)
qs_music(OUTPUT bgm141.wav SONG battle.song LOOP SECTIONS a b)
qs_music(OUTPUT bgm150.wav SONG encounter.song LOOP SECTIONS a)
qs_music(OUTPUT bgm160.wav SONG final.song LOOP SECTIONS a b)
