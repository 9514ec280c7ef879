#pragma once
// Everything of the base layer in one include.
#include "Types.h"
#include "String.h"
#include "CodePage.h"
#include "Collections.h"
#include "DateTime.h"
#include "Currency.h"
#include "Variant.h"
#include "Geometry.h"
#include "Crt.h"
#include "Exception.h"
