/*
 * Hands the award to the money counter when there is one; otherwise adds it to the balance and
 * saves here, so no award depends on the UI.
 */
#include "ui/LevelPayout.h"

#include "data/The.h"
#include "ui/CurrencyUI.h"
#include "ui/GameUI.h"

namespace LevelPayout {

void Pay(int amount, engine::Transform* startPoint) {
    GameUI* ui = The::gameUI.Get();
    if (ui && ui->currency) {
        ui->currency->PlayCurrencyAnimation(Var::CurrencyType::Dollars, amount, startPoint, false, MAX_COINS, 0, true);
        return;
    }
    Var::gameSaveData.AddCurrency(Var::CurrencyType::Dollars, amount);
    Var::gameSaveData.Save();
}

}  // namespace LevelPayout
