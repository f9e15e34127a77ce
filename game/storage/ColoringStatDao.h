#pragma once
// The stored page and book visits; the DAO numbers the rows itself with currId.

#include <cstdint>
#include <vector>

#include "game/storage/AbstractDAO.h"
#include "protocol/PageAttendanceModel.h"

class ColoringStatDao : public AbstractDAO {
public:
    ColoringStatDao();

    void PutPageAttendance(const PageAttendanceModel& info);
    // Visits with from <= id < to, latest first; their ids go to readIds, for DeleteRows.
    std::vector<PageAttendanceModel> GetStatFromDB(int32_t from, int32_t to,
                                                   std::vector<int64_t>* readIds = nullptr) const;
    // Every visit, latest first.
    std::vector<PageAttendanceModel> GetDataFromDB(std::vector<int64_t>* readIds = nullptr) const;

private:
    std::vector<PageAttendanceModel> Read(const std::string& query,
                                          std::vector<int64_t>* readIds) const;
};
