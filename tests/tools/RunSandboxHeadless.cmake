# Runs the sandbox headless and checks that it wrote a PNG screenshot that is not a blank image
# (the sandbox's pages are far richer than a blank frame).
include(${CMAKE_CURRENT_LIST_DIR}/HeadlessRunChecks.cmake)
zel_fresh_screenshot(${SHOT})
zel_run_headless(sandbox ${PROGRAM} --headless --frames 30 --device retina --screenshot ${SHOT})
zel_check_png(${SHOT} 8000)
