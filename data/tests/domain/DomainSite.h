#pragma once
// A site database with the real schema, for the domain records and the
// service lines; this program stands in for MexorDLL and VelkorDll.
#include "../SiteFixture.h"
#include "MexorStandIn.h"
#include <string>
#include <vector>

class DomainSite : public SiteTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Statements that must succeed, in one transaction (one write to disk).
    void RunAll(const std::vector<std::string>& statements);
};
