// The ZEZA library: field health work and the monthly forms.
