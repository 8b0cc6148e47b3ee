/*
 * Pins the character rules: seven constructor values in a fixed order become the stored
 * attributes, and recalculate() derives hit points, defense, action points and a damage range from
 * them. Setters change only the stored value, so derived values stay stale until recalculate()
 * runs, which also refills current action points to the new maximum. The cases give worked numbers
 * for each rule, including halves that round away from zero.
 */
#include "character/character.h"

#include <gtest/gtest.h>

namespace {

// Also requires current action points to equal the maximum, so it fits only right after
// construction or recalculate().
void expectDerived(const Character& c, int hitPoints, int defense, int maxActionPoints, int damageMin,
                   int damageMax) {
    EXPECT_EQ(c.getHitPoints(), hitPoints);
    EXPECT_EQ(c.getDefense(), defense);
    EXPECT_EQ(c.getMaxActionPoints(), maxActionPoints);
    EXPECT_EQ(c.getActionPoints(), maxActionPoints);
    EXPECT_EQ(c.getDamageMin(), damageMin);
    EXPECT_EQ(c.getDamageMax(), damageMax);
}

TEST(Character, DefaultsMatchTheRulesAppliedToTheStartingAttributes) {
    const Character stored;
    // Passing the starting attributes explicitly must give what the default constructor stores, so
    // the stored defaults agree with the rules.
    const Character computed(10, 10, 10, 10, 10, 0, 0);
    for (const Character* c : {&stored, &computed}) {
        EXPECT_EQ(c->getBrawn(), 10);
        EXPECT_EQ(c->getAgility(), 10);
        EXPECT_EQ(c->getBrains(), 10);
        EXPECT_EQ(c->getStamina(), 10);
        EXPECT_FLOAT_EQ(c->getActionPointsExact(), 5.0f);
        EXPECT_EQ(c->getUnspentPoints(), 10);
        EXPECT_EQ(c->getWeapon(), 0);
        EXPECT_EQ(c->getDamageTaken(), 0);
        EXPECT_EQ(c->getAuxValue(), 0);
        EXPECT_EQ(c->getTrackedValue(), 0);
        EXPECT_EQ(c->getPreviousTrackedValue(), 0);
        expectDerived(*c, 10, 5, 5, 1, 3);
    }
    EXPECT_STREQ(weaponName(stored.getWeapon()), "Hands");
}

TEST(Character, ValueConstructorTakesAttributesInShownOrder) {
    const Character c(11, 12, 13, 14, 3, 2, 4);
    EXPECT_EQ(c.getBrawn(), 11);
    EXPECT_EQ(c.getAgility(), 12);
    EXPECT_EQ(c.getBrains(), 13);
    EXPECT_EQ(c.getStamina(), 14);
    EXPECT_EQ(c.getUnspentPoints(), 3);
    EXPECT_EQ(c.getWeapon(), 2);
    EXPECT_EQ(c.getDamageTaken(), 4);
}

TEST(Character, WeaponBonusAddsToBothEnds) {
    struct Case {
        int weapon, damageMin, damageMax;
    } const cases[] = {{0, 1, 3}, {1, 2, 5}, {2, 3, 6}, {3, 2, 7}, {7, 1, 3}, {-1, 1, 3}};
    for (const Case& w : cases) {
        const Character c(10, 10, 10, 10, 10, w.weapon, 0);
        EXPECT_EQ(c.getDamageMin(), w.damageMin) << "weapon " << w.weapon;
        EXPECT_EQ(c.getDamageMax(), w.damageMax) << "weapon " << w.weapon;
    }
    EXPECT_STREQ(weaponName(3), "Spear");
    EXPECT_STREQ(weaponName(4), "Unknown");
    EXPECT_STREQ(weaponName(-1), "Unknown");
}

TEST(Character, BaseDamageByBrawn) {
    struct Case {
        int brawn, damageMin, damageMax;
    } const cases[] = {{-3, 0, 0}, {5, 0, 0},  {6, 0, 1},  {7, 0, 1},  {8, 0, 2},  {9, 0, 2},
                       {10, 1, 3}, {11, 1, 3}, {12, 2, 4}, {13, 2, 4}, {14, 2, 5}, {15, 3, 5},
                       {16, 3, 6}, {17, 3, 6}, {18, 4, 7}, {19, 4, 7}, {20, 4, 8}};
    for (const Case& b : cases) {
        const Character c(b.brawn, 10, 10, 10, 10, 0, 0);
        EXPECT_EQ(c.getDamageMin(), b.damageMin) << "brawn " << b.brawn;
        EXPECT_EQ(c.getDamageMax(), b.damageMax) << "brawn " << b.brawn;
    }
}

TEST(Character, HalvesRoundAwayFromZero) {
    // Brawn plus stamina halved: 10 + 11 = 21 gives 10.5, which rounds up to 11.
    EXPECT_EQ(Character(10, 10, 10, 11, 0, 0, 0).getHitPoints(), 11);
    const Character threeSum27(10, 9, 9, 9, 0, 0, 0);
    // Agility, brains and stamina sum to 27; a sixth is 4.5, kept exactly, while the maximum
    // rounds it up to 5.
    EXPECT_EQ(threeSum27.getMaxActionPoints(), 5);
    EXPECT_FLOAT_EQ(threeSum27.getActionPointsExact(), 4.5f);
    // -5 + 2 = -3 halves to -1.5, rounded away from zero to -2, not toward it.
    EXPECT_EQ(Character(-5, 10, 10, 2, 0, 0, 0).getHitPoints(), -2);
}

TEST(Character, DefenseTakesTheLargerSide) {
    // Agility 16 halved is 8, above the four-attribute sum 46 times 0.125 = 5.75, so 8 wins.
    EXPECT_EQ(Character(10, 16, 10, 10, 0, 0, 0).getDefense(), 8);
    EXPECT_EQ(Character(10, 10, 10, 10, 0, 0, 0).getDefense(), 5);
    EXPECT_EQ(Character(14, 10, 10, 10, 0, 0, 0).getDefense(), 6);  // 44 x 0.125 = 5.5
}

TEST(Character, SettersWaitForRecalculate) {
    Character c;
    c.setBrawn(14);
    expectDerived(c, 10, 5, 5, 1, 3);
    c.recalculate();
    // Brawn 14 raises hit points, defense and damage; action points stay 5 because brawn is not in
    // their sum.
    expectDerived(c, 12, 6, 5, 2, 5);
    EXPECT_EQ(c.getUnspentPoints(), 10);
}

TEST(Character, RecalculateRefillsActionPoints) {
    Character c(10, 10, 10, 10, 10, 0, 0);
    c.setAgility(4);  // lowers the three-sum to 24: 4 action points
    c.recalculate();
    // Current action points follow the new maximum both downward and back upward.
    EXPECT_EQ(c.getActionPoints(), 4);
    c.setAgility(10);
    c.recalculate();
    EXPECT_EQ(c.getActionPoints(), 5);
}

TEST(Character, TrackedValueRemembersThePreviousOne) {
    Character c;
    c.setAuxValue(42);
    c.setTrackedValue(4);
    c.setTrackedValue(9);
    EXPECT_EQ(c.getTrackedValue(), 9);
    EXPECT_EQ(c.getPreviousTrackedValue(), 4);
    EXPECT_EQ(c.getAuxValue(), 42);
    // Resetting zeroes the tracked pair and the aux value, as on a fresh character.
    c.reset(10, 10, 10, 10, 10, 0, 0);
    EXPECT_EQ(c.getTrackedValue(), 0);
    EXPECT_EQ(c.getPreviousTrackedValue(), 0);
    EXPECT_EQ(c.getAuxValue(), 0);
}

}  // namespace
