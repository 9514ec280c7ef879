// Placeholder translation unit for a library whose first sources are still to come.
