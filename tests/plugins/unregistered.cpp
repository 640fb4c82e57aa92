// A library with the registration unit and no report class: its start-up
// leaves FClassDll nil.
