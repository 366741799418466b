#pragma once

namespace quorvel {

class GiftList;

// Leaves in each list only the entries still to buy (Idea or Ordered), in their order.
void KeepLeftToBuy(GiftList& lists);

} // namespace quorvel
