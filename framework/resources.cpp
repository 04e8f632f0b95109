/*
 * Finds resources by a linear search over the module's vectors, and keeps the one module handle
 * that string loading falls back on. The pointers returned lead into those vectors, so they stay
 * valid only while the module lives and its vectors are left unchanged.
 */
#include "framework/resources.h"

#include <algorithm>

namespace {

HINSTANCE g_resourceModule = nullptr;

// When two entries share an id, the first in the vector is returned.
template <class Resource>
const Resource* FindById(const std::vector<Resource>& resources, UINT id) {
  const auto found = std::ranges::find(resources, id, &Resource::id);
  return found == resources.end() ? nullptr : &*found;
}

}  // namespace

const DialogTemplate* CResourceModule::FindDialog(UINT id) const { return FindById(dialogs, id); }

const MenuTemplate* CResourceModule::FindMenu(UINT id) const { return FindById(menus, id); }

const StringResource* CResourceModule::FindString(UINT id) const { return FindById(strings, id); }

// The kind is part of the key, so an icon and a bitmap may share an id.
const ImageResource* CResourceModule::FindImage(UINT id, ImageKind kind) const {
  const auto found = std::ranges::find_if(
      images, [&](const ImageResource& image) { return image.id == id && image.kind == kind; });
  return found == images.end() ? nullptr : &*found;
}

void AfxSetResourceHandle(HINSTANCE module) { g_resourceModule = module; }

HINSTANCE AfxGetResourceHandle() { return g_resourceModule; }

HINSTANCE AfxGetInstanceHandle() { return g_resourceModule; }

HICON LoadIcon(HINSTANCE module, UINT id) {
  return module == nullptr ? nullptr : module->FindImage(id, ImageKind::Icon);
}

// With no module set the result is empty, just as for an unknown id.
std::string AfxLoadString(UINT id) {
  const StringResource* found = g_resourceModule == nullptr ? nullptr : g_resourceModule->FindString(id);
  return found == nullptr ? std::string() : found->text;
}
