#include "menu.h"

#include "cheat_settings.h"
#include "exe_version.h"
#include "prompt_number.h"
#include "screen.h"
#include "shown_text.h"

#include <cstdio>

namespace {

// Prints the prompt and stores what the line gives; at the end of input the setting keeps
// its value.
void askSetting(const char* prompt, int16_t setting, uint8_t (*fromNumber)(int16_t)) {
    fputs(prompt, stdout);
    fflush(stdout);
    char field[promptLineLength + 1];
    if (readPromptLine(field)) {
        cheatSettings.current[setting] = fromNumber(parsePromptNumber(field));
    }
}

int foldToUpper(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

// One pass: the screen, the key and its prompt. Returns the key as read.
int menuPass(int16_t version) {
    setBackgroundColour(blue);
    clearScreen(wholeScreen);
    printf("Version of %s: %s\n", shownText(stdout, exePath.c_str()).text(),
           exeVersions[version].name);
    fputs("================================================================================",
          stdout);
    // The row fills an 80-column screen exactly; on any other width the next text needs its
    // own line.
    if (textColumns() != standardTextColumns) {
        fputs("\n", stdout);
    }
    showSettings();
    int key = readKey();
    fputs("\n", stdout);
    if (key == '1') {
        askWeaponCount();
    } else if (key == '2') {
        askKeyCount();
    } else if (key == '3') {
        askNightmareCheat();
    }
    return key;
}

} // namespace

void showSettings() {
    printf("1) Max number of weapons to get:                %d\n",
           cheatSettings.current[weaponCountSetting]);
    if (cheatSettings.current[weaponCountSetting] > weaponsInGame) {
        fputs("\tIn DOOM there is maximun of 8 weapons!\n\tI recommend to change this to 8!\n",
              stdout);
    }
    printf("2) Max number of keys to get when typing QBZRT: %d\n",
           cheatSettings.current[keyCountSetting]);
    fputs("\tChange this to 0 if you don't want any keys when you use QBZRT.\n"
          "\tYou still gets all weapons and full ammo.\n",
          stdout);
    printf("3) Possible to cheat in Nightmare mode:         %s\n",
           cheatSettings.current[nightmareCheatSetting] == nightmareCheatsOff ? "False" : "True");
    fputs("Q) To Exit to DOS, and don't save changes.\n", stdout);
    fputs("E) To Exit to DOS, and save changes.\n", stdout);
}

void askWeaponCount() {
    askSetting("Enter numbers of weapons to get when typing QBZRT: ", weaponCountSetting,
               weaponCountFromNumber);
}

void askKeyCount() {
    askSetting("Enter numbers of keys to get when typing QBZRT: ", keyCountSetting,
               keyCountFromNumber);
}

void askNightmareCheat() {
    askSetting(
        "Enter 0 if you don't wan't to cheat in Nightmare mode\nor 1 if you wan't to cheat: ",
        nightmareCheatSetting, nightmareCheatFromNumber);
}

bool runMenu(int16_t version) {
    for (;;) {
        int key = menuPass(version);
        if (key == keyEndOfInput) {
            return false;
        }
        key = foldToUpper(key);
        if (key == 'Q' || key == 'E') {
            return key == 'E';
        }
    }
}
