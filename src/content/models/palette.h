/*
 * Names the vertex colours that the builders of roads, scenery and pickups hand to their meshes,
 * so that these share one set of tones. Each entry is a compile-time constant, and inline gives
 * the program one definition however many sources include the header. Builders also derive tones
 * from an entry with shapes::Shade, so changing one can shift several parts of a model.
 */
#pragma once
// The colours of the game's models: bright, saturated, a little warm.

#include "platform/core/math.h"

namespace lr::palette {

inline constexpr Color kAsphalt = Color::Hex(0x4a5058);
// The road surface sets this in bands beside kAsphalt, not over it; were the two equal, the tyre
// tracks would vanish.
inline constexpr Color kAsphaltWorn = Color::Hex(0x444950);
inline constexpr Color kMarkingWhite = Color::Hex(0xf4f4ef);
inline constexpr Color kMarkingYellow = Color::Hex(0xf2c230);
inline constexpr Color kConcrete = Color::Hex(0xc9c6bd);
inline constexpr Color kConcreteDark = Color::Hex(0x9c998f);
inline constexpr Color kRailSteel = Color::Hex(0xd5dce3);
inline constexpr Color kRailPost = Color::Hex(0x8a939c);
inline constexpr Color kReflectorRed = Color::Hex(0xe2342b);

inline constexpr Color kTrunk = Color::Hex(0x7a5232);
inline constexpr Color kLeaf = Color::Hex(0x4caf3e);
inline constexpr Color kLeafDark = Color::Hex(0x2f8a35);
inline constexpr Color kLeafLight = Color::Hex(0x7cc94a);
inline constexpr Color kBush = Color::Hex(0x3f9d3a);
inline constexpr Color kFlowerRed = Color::Hex(0xe8443a);
inline constexpr Color kFlowerYellow = Color::Hex(0xf7d23e);
inline constexpr Color kFlowerWhite = Color::Hex(0xfaf6ee);
inline constexpr Color kFenceWood = Color::Hex(0xc89a62);
inline constexpr Color kFenceWhite = Color::Hex(0xf2eee4);
// The barn door is this colour shaded by 0.7, so it follows the walls.
inline constexpr Color kBarnRed = Color::Hex(0xb8362c);
inline constexpr Color kHay = Color::Hex(0xe2b84e);

inline constexpr Color kCactus = Color::Hex(0x3f9b4f);
// Colours the horizontal part of a cactus arm, setting it off from the uprights in kCactus.
inline constexpr Color kCactusDark = Color::Hex(0x2e7a3d);
inline constexpr Color kSandRock = Color::Hex(0xc27a4a);
inline constexpr Color kRedRock = Color::Hex(0xa9553a);
inline constexpr Color kDune = Color::Hex(0xe9cf8f);
inline constexpr Color kDryBush = Color::Hex(0x9c8f4a);
inline constexpr Color kBone = Color::Hex(0xeee6d3);

inline constexpr Color kPine = Color::Hex(0x24704a);
inline constexpr Color kPineDark = Color::Hex(0x1b5a3c);
inline constexpr Color kSnow = Color::Hex(0xf7fbff);
inline constexpr Color kSnowShade = Color::Hex(0xdde8f2);
inline constexpr Color kIceRock = Color::Hex(0x7f8a96);
inline constexpr Color kCarrot = Color::Hex(0xf07b1d);
inline constexpr Color kCoal = Color::Hex(0x22252a);
inline constexpr Color kScarf = Color::Hex(0xd7263d);

inline constexpr Color kAutumnOrange = Color::Hex(0xe8782a);
inline constexpr Color kAutumnRed = Color::Hex(0xc9402e);
inline constexpr Color kAutumnYellow = Color::Hex(0xf0b631);
inline constexpr Color kPumpkin = Color::Hex(0xf08a1c);

inline constexpr Color kLampPole = Color::Hex(0x5d6670);
inline constexpr Color kLampHousing = Color::Hex(0x3c434a);
inline constexpr Color kLampLight = Color::Hex(0xfff3c4);

inline constexpr Color kTyre = Color::Hex(0x1f2226);
inline constexpr Color kHub = Color::Hex(0xb9c0c7);
inline constexpr Color kGlass = Color::Hex(0x2a3a4f);
inline constexpr Color kGlassLight = Color::Hex(0x3e5673);
// CarPaint::accent repeats this value as its own literal, so changing one leaves the other behind.
// The health pack's handle uses it too.
inline constexpr Color kBumper = Color::Hex(0x3a3f45);
inline constexpr Color kHeadlight = Color::Hex(0xfff6d5);
inline constexpr Color kTaillight = Color::Hex(0xd9261c);
inline constexpr Color kChrome = Color::Hex(0xdfe5ea);

inline constexpr Color kGold = Color::Hex(0xffc928);
inline constexpr Color kGoldLight = Color::Hex(0xffe27a);
// Both the coin's outer ring and its "$" use this, so it must contrast with kGold to keep the sign
// readable.
inline constexpr Color kGoldDark = Color::Hex(0xc98a0c);
inline constexpr Color kKitWhite = Color::Hex(0xfafafa);
inline constexpr Color kKitRed = Color::Hex(0xe3262d);

}  // namespace lr::palette
