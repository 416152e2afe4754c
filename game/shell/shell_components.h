#pragma once
// The game shell's components by the names its scenes use.
namespace game {

class ComponentRegistry;

// Registers "giris" (the splash) and "sahnegirisleri" (the menu).
void registerShellComponents(ComponentRegistry& registry);

}  // namespace game
