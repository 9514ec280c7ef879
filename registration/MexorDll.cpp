// The MexorDLL library: registration and invoicing.
