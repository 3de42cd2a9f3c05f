# Fails when a source file outside src/platform includes a header that only POSIX
# systems have, so the program keeps building on Windows. Files are read at test time,
# so newly added folders are checked too.
#
#   cmake -DSOURCE_DIR=<repository root> -P check_posix_headers.cmake

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# Headers of POSIX (and Linux) that Windows compilers do not ship. <csignal> is standard
# C++, but the handling it is used for (sigaction, SIGTERM from outside) is not.
set(posix_headers
    unistd.h signal.h csignal pwd.h grp.h fcntl.h dlfcn.h dirent.h termios.h poll.h
    pthread.h netdb.h spawn.h syslog.h sched.h semaphore.h libgen.h glob.h fnmatch.h
    wordexp.h ifaddrs.h utime.h strings.h langinfo.h err.h execinfo.h)
list(JOIN posix_headers "|" alternatives)
string(REPLACE "." "\\." alternatives "${alternatives}")
set(pattern "#[ \t]*include[ \t]*[<\"](${alternatives}|sys/[^>\"]+|netinet/[^>\"]+|arpa/[^>\"]+|linux/[^>\"]+)[>\"]")

set(found "")
foreach(folder src tools bench)
    file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.hpp"
        "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.cc" "${SOURCE_DIR}/${folder}/*.c")
    foreach(source ${sources})
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${source}")
        if(relative MATCHES "^src/platform/")
            continue()
        endif()
        file(STRINGS "${source}" lines REGEX "${pattern}")
        foreach(line ${lines})
            string(STRIP "${line}" line)
            list(APPEND found "${relative}: ${line}")
        endforeach()
    endforeach()
endforeach()

if(found)
    list(JOIN found "\n  " report)
    message(FATAL_ERROR "POSIX-only headers outside src/platform (move the call behind a "
        "platform seam with a Windows branch):\n  ${report}")
endif()
message(STATUS "No POSIX-only header outside src/platform")
