/*
 * Creates the process's single settings object on the first call to Current.
 */
#include "services/service_settings.h"

ServiceSettings& ServiceSettings::Current() {
  static ServiceSettings settings;
  return settings;
}
