/*
 * Builds the TestConfig field table from the shared field list.
 */
#include "tests/registry/TestConfig.h"

PLATFORM_FIELD_TABLE(TestConfig, TEST_CONFIG_FIELDS)
