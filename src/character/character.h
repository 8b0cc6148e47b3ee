#pragma once

// The character's stat record: four attributes, the values derived from them,
// the weapon and the points still to spend. A plain value; setters store
// without checks and never recompute, so callers decide when to recalculate().
class Character {
public:
    // The starting record: four attributes of 10, bare hands, 10 points to spend.
    Character();
    Character(int brawn, int agility, int brains, int stamina, int unspentPoints, int weapon, int damageTaken);

    // Same as the value constructor, on an existing record.
    void reset(int brawn, int agility, int brains, int stamina, int unspentPoints, int weapon, int damageTaken);
    // Recomputes hit points, defense, action points and damage; refills actionPoints.
    void recalculate();
    void restoreActionPoints() { actionPoints = maxActionPoints; }

    int getAgility() const { return agility; }
    int getBrains() const { return brains; }
    int getBrawn() const { return brawn; }
    int getStamina() const { return stamina; }
    int getHitPoints() const { return hitPoints; }
    int getDefense() const { return defense; }
    float getActionPointsExact() const { return actionPointsExact; }
    int getMaxActionPoints() const { return maxActionPoints; }
    int getActionPoints() const { return actionPoints; }
    int getDamageMin() const { return damageMin; }
    int getDamageMax() const { return damageMax; }
    int getUnspentPoints() const { return unspentPoints; }
    int getWeapon() const { return weapon; }
    int getDamageTaken() const { return damageTaken; }
    int getAuxValue() const { return auxValue; }
    int getTrackedValue() const { return trackedValue; }
    int getPreviousTrackedValue() const { return previousTrackedValue; }

    void setAgility(int value) { agility = value; }
    void setBrains(int value) { brains = value; }
    void setBrawn(int value) { brawn = value; }
    void setStamina(int value) { stamina = value; }
    void setUnspentPoints(int value) { unspentPoints = value; }
    void setWeapon(int value) { weapon = value; }
    void setDamageTaken(int value) { damageTaken = value; }
    void setAuxValue(int value) { auxValue = value; }
    void setPreviousTrackedValue(int value) { previousTrackedValue = value; }
    // Remembers the value it replaces in previousTrackedValue.
    void setTrackedValue(int value);

private:
    int agility;
    int brains;
    int brawn;
    int stamina;
    int hitPoints;
    int defense;
    float actionPointsExact;
    int maxActionPoints;
    int actionPoints;
    int damageMin;
    int damageMax;
    int unspentPoints;
    int weapon;
    int damageTaken;
    int auxValue;
    int trackedValue;
    int previousTrackedValue;
};

// The weapons a character can carry, indexed by Character::getWeapon().
constexpr int WeaponCount = 4;
extern const char* const WeaponNames[WeaponCount];

// The name of `weapon`, or "Unknown" for an index outside the table.
const char* weaponName(int weapon);
