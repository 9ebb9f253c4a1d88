// How a key is judged on the user's layout, on the symbols the layouts'
// maps give real keys (the X keyboard database's ru, gr, il, ara, de, fr
// and us), each key's groups in the layouts' order.
#include "framework/KeyPlace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Symbols = std::vector<KeyPlaceSymbol>;

// A key's plain and shifted symbols in each group, in the groups' order.
Symbols Key(const std::vector<std::vector<unsigned>>& v_groups)
{
    // Tags each symbol with its group and level: Key({{x, y}, {'a', 'A'}}) gives x at group 0
    // level 0, y at 0/1, 'a' at 1/0 and 'A' at 1/1.
    Symbols v;
    for (std::size_t g = 0; g < v_groups.size(); ++g)
        for (std::size_t l = 0; l < v_groups[g].size(); ++l)
            v.push_back({v_groups[g][l], static_cast<int>(g), static_cast<int>(l)});
    return v;
}

// The answer is the upper-case Latin letter from the first group, in group order, that has one on
// the key, or 0 when no group has a letter there.
TEST(KeyPlace, TheLatinLetterOfTheKeysPlaceInTheFirstLayoutThatHasOne)
{
    struct Case {
        const char* pShape;
        unsigned uTyped;
        Symbols vKey;
        char cLetter;
    };
    // The same key with its groups in both orders, since the user's layout order decides which
    // group answers.
    const Symbols ru_us_a = Key({{0x6c6, 0x6e6}, {'a', 'A'}});
    const Symbols us_ru_a = Key({{'a', 'A'}, {0x6c6, 0x6e6}});
    const Case a_cases[] = {
        {"ru,us: Cyrillic ef on the key of A", 0x6c6, ru_us_a, 'A'},
        {"ru,us: with Shift", 0x6e6, ru_us_a, 'A'},
        {"us,ru: Cyrillic ef, the Latin layout first", 0x6c6, us_ru_a, 'A'},
        {"us,ru: the Latin layout's own letter", 'a', us_ru_a, 'A'},
        {"ru,us: Cyrillic ka on the key of R", 0x6cb, Key({{0x6cb, 0x6eb}, {'r', 'R'}}), 'R'},
        {"gr,us: Greek alpha", 0x7e1, Key({{0x7e1, 0x7c1}, {'a', 'A'}}), 'A'},
        {"il,us: Hebrew shin on the key of A", 0xcf9, Key({{0xcf9, 'A'}, {'a', 'A'}}), 'A'},
        {"ara,us: Arabic sheen on the key of A", 0x5d4, Key({{0x5d4, 0x100064e}, {'a', 'A'}}), 'A'},
        {"ua,us: Ukrainian i on the key of S", 0x6a6, Key({{0x6a6, 0x6b6}, {'s', 'S'}}), 'S'},
        {"ru,us(dvorak),us: the first Latin layout's letter", 0x6c6,
         Key({{0x6c6, 0x6e6}, {'a', 'A'}, {'a', 'A'}}), 'A'},
        {"ru,us(dvorak): the key of S is O there", 0x6d9, Key({{0x6d9, 0x6f9}, {'o', 'O'}}), 'O'},
        {"ru alone: no Latin letter", 0x6c6, Key({{0x6c6, 0x6e6}}), 0},
        {"fr,us: e acute on the key of 2 is no letter elsewhere", 0xe9, Key({{0xe9, '2'}, {'2', '@'}}), 0},
        {"ru,us: a digit", '1', Key({{'1', '!'}, {'1', '!'}}), 0},
        {"ru,us: a bracket of the us layout is no letter", ']', Key({{0x6da, 0x6fa}, {']', '}'}}), 0},
        {"F1", 0xffbe, Key({{0xffbe}}), 0},
    };
    for (const Case& c : a_cases) {
        EXPECT_EQ(LatinLetterAtKeyPlace(c.uTyped, c.vKey), c.cLetter) << c.pShape;
        // The map's order is the toolkit's, not the groups'.
        Symbols v_reversed(c.vKey.rbegin(), c.vKey.rend());
        // The reversed list must give the same answer, so the result has to come from the group
        // and level stored in each symbol and not from its position.
        EXPECT_EQ(LatinLetterAtKeyPlace(c.uTyped, v_reversed), c.cLetter) << c.pShape << ", reversed";
    }
}

// True only when the typed symbol sits at the key's third level; the same symbol at a plain level
// of another group does not count.
TEST(KeyPlace, ACharacterOfAThirdLevelWasTypedWithAltGr)
{
    struct Case {
        const char* pShape;
        unsigned uTyped;
        Symbols vKey;
        bool bThird;
    };
    // Four levels per key: plain, shifted, third level holding the bracket, then one more.
    const Symbols de_8 = Key({{'8', '(', '[', 0xac9}});
    const Symbols de_9 = Key({{'9', ')', ']', 0xabb}});
    const Case a_cases[] = {
        {"de: AltGr+8 is [", '[', de_8, true},
        {"de: AltGr+9 is ]", ']', de_9, true},
        {"de: Ctrl+Alt+8 types 8", '8', de_8, false},
        {"de: Shift+8", '(', de_8, false},
        {"fr: AltGr+5 is [", '[', Key({{'(', '5', '['}}), true},
        {"fr: AltGr on the key of the degree sign is ]", ']', Key({{')', 0xb0, ']'}}), true},
        {"us,de: [ plain in the us layout, Ctrl held", '[', Key({{'[', '{'}, {0xfc, 0xdc, 0xfe57}}), false},
        {"de,us: [ plain in the second layout", '[', Key({{0xfc, 0xdc, 0xfe57}, {'[', '{'}}), false},
        {"a symbol the key has not", '[', Key({{'a', 'A'}}), false},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(IsTypedOnThirdLevel(c.uTyped, c.vKey), c.bThird) << c.pShape;
}

} // namespace
