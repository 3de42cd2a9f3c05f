#pragma once

namespace kestrin {

class DataAccess;

// Stock on hand counts only the movements at locations that still exist, so every open
// list that shows it is read again once a location is stored or removed, whoever did it.
// A list whose record is being edited is left alone: reading it again would drop the edit.
void refreshStockOnHandLists(DataAccess& data);

} // namespace kestrin
