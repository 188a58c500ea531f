#pragma once
// The stored key names the game shares between its components, letter for letter as they are
// kept in the preference store (old spellings included: renaming one would lose saved progress).

class GameEnums {
 public:
  static constexpr const char* totalCoins = "totalCoins";
  static constexpr const char* charactersBought = "vehicleBought";
  static constexpr const char* skinsBought = "skinsBought";
  static constexpr const char* ProfileName = "_ProfileName";
  static constexpr const char* ProfilePic = "_ProfilePic";
  static constexpr const char* levelsCompleted = "challangesDone";
  static constexpr const char* InputFiledCount = "InputFiledCount";
  static constexpr const char* helpShowed = "helpShowed";
  static constexpr const char* levelsKey = "levelsUnlocked";
  static constexpr const char* bestScore = "_bestScore";
  static constexpr const char* keysCollected = "_keysCollected";
  static constexpr const char* fishesAvailable = "_fishesAvail";
};
