# Where the soak clicks, in pixels of the 1024 by 768 window. The menus put
# their buttons on a grid of 36-pixel cells; in the screens with a demo level
# behind them the mouse maps through the demo's view, 28 by 67 pixels off the
# grid, while the pause menu maps straight.
demoShiftX=28
demoShiftY=67
# The centre of a button of w by h cells whose corner is cell (x, y).
cellX() { echo $(( 36 * $1 + 18 * $2 - ${3:-$demoShiftX} )); }
cellY() { echo $(( 36 * $1 + 18 * $2 - ${3:-$demoShiftY} )); }

# Main menu.
playX=$(cellX 12 5); playY=$(cellY 9 2)
creditsX=$(cellX 7 4); creditsY=$(cellY 8 1)
optionsX=$(cellX 16 4); optionsY=$(cellY 12 1)
highscoreX=$(cellX 20 4); highscoreY=$(cellY 21 1)
quitX=$(cellX 7 5); quitY=$(( $(cellY 21 2) - 10 ))   # the lower half is off screen
# Back (credits, highscores, profile and level selection) and Accept (options)
# share Play's place.
backX=$playX; backY=$playY
acceptX=$playX; acceptY=$playY
cancelX=$(cellX 4 3); cancelY=$(cellY 21 1)

# Options: the window options (antialiasing makes the window anew) and the volumes.
windowOptionX=(816 816 816 816 816)
windowOptionY=(306 338 370 472 504)   # VSync, Dynamic, Fixed; antialiasing on, off
volumeX=(170 170 170 170 170 170 170 170)
volumeY=(205 237 269 301 437 469 501 533)   # music 25 to 100 %, sound 25 to 100 %

# Profile selection.
newProfileX=$(cellX 2 5); newProfileY=$(cellY 8 2)
deleteProfileX=$(cellX 23 5); deleteProfileY=$(cellY 8 2)
confirmX=$(cellX 24 3); confirmY=$(cellY 11 1)
profileX=$playX
firstProfileY=$(( 460 - demoShiftY ))
profileSpacing=38

# Level selection: one column per area, one row per level.
levelX0=$(( playX - 140 ))
areaSpacing=140
firstLevelY=$(( 460 - demoShiftY ))
levelSpacing=65

# Pause menu (no demo level behind it).
resumeX=$(cellX 12 5 0); resumeY=$(cellY 12 2 0)
leaveX=$(cellX 16 4 0); leaveY=$(cellY 10 1 0)
pauseOptionsX=$(cellX 9 4 0); pauseOptionsY=$(cellY 10 1 0)
# The in-game options have the demo level behind them again.
gameAcceptX=$acceptX; gameAcceptY=$acceptY
