# robust_case(NAME STATUS FRAGMENT SETUP ARGS...): one row of the bad-input table, run by
# run_case.sh against a private copy of the assets (see there for @ASSETS@ and @DIR@).
function(robust_case name status fragment setup)
  add_test(NAME app.robust.${name}
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_case.sh $<TARGET_FILE:inkflow> ${INKFLOW_ASSETS_DIR}
            ${name} ${status} ${fragment} ${setup} ${ARGN})
endfunction()
