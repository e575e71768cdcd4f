# Adverts from the outside: --ads decides whether a rewarded video pays. The advert
# playground scene asks for one coin video as it opens; a main-menu run before and after
# prints the balance. Every analytics line the runs leave is one JSON object.
add_executable(jsonl_check ${CMAKE_CURRENT_LIST_DIR}/../jsonl_check.cpp)
target_link_libraries(jsonl_check PRIVATE inkflow_engine)
foreach(row "watch|-gt" "skip|-eq" "off|-eq")
  string(REPLACE "|" ";" row "${row}")
  list(GET row 0 mode)
  list(GET row 1 compare)
  add_test(NAME app.ads.${mode}_then_rewarded_video
    COMMAND sh -c "
      dir=$(mktemp -d \"\${TMPDIR:-/tmp}/inkflow-ads-XXXXXX\") && cd \"$dir\" || exit 99
      trap 'rm -rf \"$dir\"' EXIT
      coins() { sed -n 's/.*\"coins\":\\([0-9]*\\).*/\\1/p' \"$1\"; }
      \"$0\" --headless --frames 5 --save save.db > before.txt || exit 1
      \"$0\" --headless --scene AdSandbox --ads ${mode} --frames 30 --save save.db || exit 1
      \"$0\" --headless --frames 5 --save save.db > after.txt || exit 1
      before=$(coins before.txt); after=$(coins after.txt)
      echo \"coins before $before, after $after\"
      test -n \"$before\" && test \"$after\" ${compare} \"$before\" || exit 1
      grep -c n_video_all analytics.jsonl | grep -qx 1 || { echo 'no n_video_all'; exit 1; }
      \"$1\" analytics.jsonl 3"
    $<TARGET_FILE:inkflow> $<TARGET_FILE:jsonl_check>)
endforeach()
# The advert screen drawn offscreen, with no display: a picture of the right size, mostly
# covered (the shade and the card).
add_test(NAME app.ads.overlay_screenshot
  COMMAND sh -c "
    dir=$(mktemp -d \"\${TMPDIR:-/tmp}/inkflow-ads-XXXXXX\") && cd \"$dir\" || exit 99
    trap 'rm -rf \"$dir\"' EXIT
    env -u DISPLAY \"$0\" --scene AdSandbox --screenshot overlay.png --frames 90 --save save.db && \"$1\" overlay.png 750 1334 20"
  $<TARGET_FILE:inkflow> $<TARGET_FILE:png_check>)
set_tests_properties(app.ads.overlay_screenshot PROPERTIES
  FAIL_REGULAR_EXPRESSION "missing resource|refused resource path|malformed")
robust_case(ads_unknown_mode 2 "--ads takes show, watch, skip or off, not \"always\"" "-"
  --headless --frames 1 --ads always --save @DIR@/save.db --assets @ASSETS@)
robust_case(ads_without_mode 2 "--ads needs show, watch, skip or off" "-"
  --headless --frames 1 --save @DIR@/save.db --assets @ASSETS@ --ads)
