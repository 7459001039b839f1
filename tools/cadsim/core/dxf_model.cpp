#include "core/dxf_model.h"

namespace cadsim {

const Block* Drawing::FindBlock(const WString& name) const {
  auto it = blocks.find(sm::UpperAscii(name));
  return it == blocks.end() ? nullptr : &it->second;
}

Layer Drawing::LayerOf(const WString& name) const {
  auto it = layers.find(sm::UpperAscii(name));
  return it == layers.end() ? Layer{} : it->second;
}

}  // namespace cadsim
