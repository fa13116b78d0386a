#pragma once
// VehicleSelection: the vehicle showroom. Shows one vehicle model at a time,
// steps through them, shows the price of a locked vehicle, sells it for
// coins and stores the chosen vehicle before the mode selection opens.
// Vehicle 0 is free; every other vehicle is bought once and stays unlocked.
#include <array>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/graphic.h"
#include "profile/profile_keys.h"

class VehicleSelection : public sl::Behaviour {
 public:
  static constexpr int kMaxVehicles = 32;
  // The showroom's graphics quality level.
  static constexpr int kShowroomQuality = 6;

  std::vector<sl::Ref<sl::Object>> VehicleArray;
  int vehiclenum = 0;
  sl::Ref<sl::Object> RequireCoinsButton;
  sl::Ref<sl::ui::Text> RequiresCoinsText;
  int UserCurrentVehicle = 0;
  sl::Ref<sl::Object> playButton;
  std::vector<int> vehiclesPrice;
  // Which vehicles are unlocked in this run; shared by every showroom and
  // kept across scene loads.
  static inline std::array<bool, kMaxVehicles> unlockVehicleFlag = [] {
    std::array<bool, kMaxVehicles> f{};
    f[0] = true;
    return f;
  }();
  sl::Ref<sl::Object> DontEnoughCoins;
  sl::Ref<sl::Object> vehicleSelection;
  sl::Ref<sl::Object> modeSelectionPannel;
  sl::Ref<sl::Object> previousPanel;
  std::vector<sl::Ref<sl::ui::Text>> coinTexts;
  std::string COINS_KEY = sl::profile_keys::Coins;
  sl::Ref<sl::Object> StoreVehicle;
  sl::Ref<sl::Object> sparkParticle;

  void onFirstFrame() override;
  void onFrame() override;

  void NextVehicle();
  void PreviousVehicle();
  void SelectVehicle(int vehicleNo);
  void Purchase();
  void closeEnoughCoins();
  void PlayButtonClick();
  void BackFromVehicleSelection();
  void StoreInVehicle();

  int getCurrentCoins() const;
  void setCurrentCoins(int coins);
  void incrementCoins(int increment);

  // Whether vehicle i is unlocked in this run (false for indices outside the flags).
  static bool isUnlocked(int i);
  // The stored purchase key of vehicle i: "VehiclePurchaseIndex" + i.
  static std::string purchaseKey(int i);

  static void describe(sl::TypeBuilder<VehicleSelection>& t);

 private:
  void loadUnlockFlags();
  void showState();
  void stepTo(int v);
  int vehicleCount() const { return static_cast<int>(VehicleArray.size()); }
};
