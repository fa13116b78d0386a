/*
 * Adds Data_Container to the global type registry under its own class name.
 */
#include "profile/register.h"

#include "profile/data_container.h"

namespace sl {

void registerProfileTypes() { TypeRegistry::global().add<Data_Container>("Data_Container"); }

}  // namespace sl
