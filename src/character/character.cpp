/*
 * Derives a character's combat values from its four attributes and weapon. reset stores the
 * attributes and clears the tracked values, then recalculate fills every derived field; setters
 * leave those fields stale until recalculate runs again.
 */
#include "character/character.h"

#include <algorithm>
#include <cmath>

const char* const WeaponNames[WeaponCount] = {"Hands", "Knife", "Club", "Spear"};

namespace {

struct DamageBonus {
    int min;
    int max;
};
// Added after the brawn-based damage, one entry per weapon index in WeaponNames order; Hands adds
// nothing.
constexpr DamageBonus WeaponDamageBonus[WeaponCount] = {{0, 0}, {1, 2}, {2, 3}, {1, 4}};

bool isKnownWeapon(int weapon) { return weapon >= 0 && weapon < WeaponCount; }

// Fields and sums pass through float on their way to double, then round with
// halves away from zero (std::lround does exactly that).
int roundHalfAway(double x) { return static_cast<int>(std::lround(x)); }
// Ints above 2^24 in magnitude may change on the way through float; attribute-sized values pass
// through exactly.
double widen(int value) { return static_cast<double>(static_cast<float>(value)); }

}  // namespace

const char* weaponName(int weapon) { return isKnownWeapon(weapon) ? WeaponNames[weapon] : "Unknown"; }

Character::Character()
    : agility(10),
      brains(10),
      brawn(10),
      stamina(10),
      hitPoints(10),
      defense(5),
      actionPointsExact(5.0f),
      maxActionPoints(5),
      actionPoints(5),
      damageMin(1),
      damageMax(3),
      unspentPoints(10),
      weapon(0),
      damageTaken(0),
      auxValue(0),
      trackedValue(0),
      previousTrackedValue(0) {}

// Every field, derived ones included, is assigned by reset and then recalculate, so none is left
// uninitialized.
Character::Character(int brawn, int agility, int brains, int stamina, int unspentPoints, int weapon,
                     int damageTaken) {
    reset(brawn, agility, brains, stamina, unspentPoints, weapon, damageTaken);
}

void Character::reset(int brawnValue, int agilityValue, int brainsValue, int staminaValue, int unspentPointsValue,
                      int weaponValue, int damageTakenValue) {
    brawn = brawnValue;
    agility = agilityValue;
    brains = brainsValue;
    stamina = staminaValue;
    unspentPoints = unspentPointsValue;
    weapon = weaponValue;
    damageTaken = damageTakenValue;
    auxValue = 0;
    trackedValue = 0;
    previousTrackedValue = 0;
    recalculate();
}

void Character::recalculate() {
    const int threeSum = agility + brains + stamina;
    const int fourSum = brawn + threeSum;

    // With all four attributes at 10 this reproduces the default constructor's values: hit points
    // 20*0.5=10, defense max(5, 40*0.125=5)=5, action points 30/6=5, and damage 3/3=1 to
    // 5*0.5=2.5, rounded away from zero to 3. An odd sum such as 21 gives 10.5, so 11 hit points.
    hitPoints = roundHalfAway(widen(brawn + stamina) * 0.5);
    defense = roundHalfAway(std::max(widen(agility) * 0.5, widen(fourSum) * 0.125));
    actionPointsExact = static_cast<float>(threeSum) / 6.0f;
    maxActionPoints = roundHalfAway(widen(threeSum) / 6.0);
    actionPoints = maxActionPoints;

    // Below 10 brawn the minimum is 0: brawn 9 gives a maximum of 4*0.5=2, brawn 6 or 7 a flat 1,
    // and below 6 none.
    if (brawn >= 10) {
        damageMin = roundHalfAway(widen(brawn - 7) / 3.0);
        damageMax = roundHalfAway(widen(brawn - 5) * 0.5);
    } else if (brawn >= 8) {
        damageMin = 0;
        damageMax = roundHalfAway(widen(brawn - 5) * 0.5);
    } else if (brawn >= 6) {
        damageMin = 0;
        damageMax = 1;
    } else {
        damageMin = 0;
        damageMax = 0;
    }
    // An unknown weapon index adds no bonus rather than reading past the table.
    if (isKnownWeapon(weapon)) {
        damageMin += WeaponDamageBonus[weapon].min;
        damageMax += WeaponDamageBonus[weapon].max;
    }
}

void Character::setTrackedValue(int value) {
    previousTrackedValue = trackedValue;
    trackedValue = value;
}
