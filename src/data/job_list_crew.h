#pragma once

namespace kestrin {

class Dataset;

// Has the crew list (qry_Job_Card_Employee) read only the assignments of the jobs the job
// list holds, by the range of their numbers, and reads an open crew list again when that
// range changed. A list of no jobs leaves the crew list as it is.
void limitCrewToListedJobs(const Dataset& jobs, Dataset& crew);

} // namespace kestrin
